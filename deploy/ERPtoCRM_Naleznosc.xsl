<?xml version="1.0" encoding="UTF-8"?>
<!-- ERPtoCRM_Naleznosc.xsl 1.0: rozliczenie dokumentu z systemu ERP (TERPNaleznoscObject) jako należność systemu CRM (TCRMNaleznoscObject) -->
<!-- A settlement of the ERP (an invoice or a correction settled in full)
     becomes the CRM receivable that marks the CRM document as paid. Where
     each value comes from:
       ZlecenieSP    the ERP object's kind (zsFaktura or zsKorektaFaktury):
                     it picks the CRM document type (104 or 106)
       Numer         the ERP document's full number (TrN_NumerPelny): the
                     CRM keeps it as ZSP_EXID and finds the document by it;
                     its "PH" or "FP" marks a document of the mobile system
       FakturaEXID   the same full number: the CRM's external identifier of
                     an ERP invoice is its number; the receivable queue
                     compares it with the Numer of the ERP file
       KlientEXID    the ERP object's KlientId ("0"): the other half of the
                     queue's key
       FakturaId     left empty: the CRM finds its document's id by the number
       StatusPlatnosci and the other properties are left out: the CRM object
                     sets the payment flag itself and uses nothing else
     Positions: the ERP side never fills any; each one there would be would
     carry its product, unit and VAT rate as the CRM's EXIDs.
     NOTE: the property names are those of TERPNaleznoscObject and
     TCRMNaleznoscObject; an empty element is read as no value. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" indent="yes" encoding="ISO-8859-2" omit-xml-declaration="yes"/>

  <xsl:variable name="doc" select="/classes/class[@classname='TERPNaleznoscObject']/properties"/>

  <!-- One property named $name with the type and text of the source property $from. -->
  <xsl:template name="copy">
    <xsl:param name="name"/>
    <xsl:param name="from"/>
    <property name="{$name}">
      <xsl:attribute name="type">
        <xsl:choose>
          <xsl:when test="$from/@type"><xsl:value-of select="$from/@type"/></xsl:when>
          <xsl:otherwise>String</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:value-of select="$from"/>
    </property>
  </xsl:template>

  <xsl:template match="/">
    <classes>
      <class classname="TCRMNaleznoscObject" name="TCRMNaleznoscObject">
        <properties>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">ZlecenieSP</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='ZlecenieSP']"/>
          </xsl:call-template>
          <property name="FakturaId" type="String"/>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">FakturaEXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='Numer']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">Numer</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='Numer']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">KlientEXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='KlientId']"/>
          </xsl:call-template>
          <property name="Pozycje" type="Object" class="TCRMNaleznoscPozycjeCollection">
            <class classname="TCRMNaleznoscPozycjeCollection" name="Pozycje">
              <customdata>
                <xsl:for-each select="$doc/property[@name='Pozycje']/class/customdata/class">
                  <xsl:variable name="p" select="properties"/>
                  <class classname="TCRMNaleznoscPozycjeCollectionItem" name="Item_{position()}">
                    <properties>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">ProduktEXID</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='ProduktID']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">Ilosc</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='Ilosc']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">Rabat</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='Rabat']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">CenaJednostkowa</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='CenaJednostkowa']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">JednostkaEXID</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='JednostkaName']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">StawkaVatEXID</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='StawkaVat']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">TypPozycji</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='TypPozycji']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">NrPozycji</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='NrPozycji']"/>
                      </xsl:call-template>
                    </properties>
                  </class>
                </xsl:for-each>
              </customdata>
            </class>
          </property>
        </properties>
      </class>
    </classes>
  </xsl:template>
</xsl:stylesheet>
