<?xml version="1.0" encoding="UTF-8"?>
<!-- CRMtoERP_Faktura.xsl 1.0: faktura z systemu CRM do systemu ERP -->
<!-- A CRM invoice (TCRMZlecenieSPObject) becomes an ERP sales document
     (TERPZlecenieSPObject) that the posting creates as an invoice.
     Where each value comes from:
       ZlecenieSP            the CRM document's kind
       EXID                  the CRM document's ID (its GUID): what the queue
                             compares with the id it collected
       Numer                 the CRM number, written back into the ERP
       KlientId              the ERP contractor of the customer (KlientEXID)
       PlatnikId             the ERP contractor of the payer (PlatnikEXID)
                             when the customer has one; left out otherwise,
                             so the customer is the buyer
       DataWystawienia, DataRealizacji, DataPlatnosci, Uwagi, SposobPlatnosci
                             as the CRM wrote them
       Kwota                 the CRM's gross value (WartoscBrutto)
       Magazyn               the CRM invoice names no warehouse: the goods
                             leave the warehouse of the sales rep who made
                             the sale (RepId, the CRM user of the visit),
                             whose number the ERP's warehouse table knows
                             (3, 4, 5, 6, 10, 12, 13, 16, 18); a rep without
                             a warehouse of his own stops the posting with
                             the ERP's warehouse message
     Positions: ProduktID is the ERP product id (ProduktEXID), JednostkaName
     the unit the CRM sells it in (JednostkaEXID); quantity, unit price before
     discount and discount as the CRM wrote them. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" indent="yes" encoding="ISO-8859-2" omit-xml-declaration="yes"/>

  <xsl:variable name="doc" select="/classes/class[@classname='TCRMZlecenieSPObject']/properties"/>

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
      <class classname="TERPZlecenieSPObject" name="TERPZlecenieSPObject">
        <properties>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">ZlecenieSP</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='ZlecenieSP']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">EXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='ID']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">Numer</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='Numer']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">KlientId</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='KlientEXID']"/>
          </xsl:call-template>
          <xsl:if test="string($doc/property[@name='PlatnikEXID']) != ''">
            <xsl:call-template name="copy">
              <xsl:with-param name="name">PlatnikId</xsl:with-param>
              <xsl:with-param name="from" select="$doc/property[@name='PlatnikEXID']"/>
            </xsl:call-template>
          </xsl:if>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DataRealizacji</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DataRealizacji']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DataWystawienia</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DataWystawienia']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">Uwagi</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='Uwagi']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DataPlatnosci</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DataPlatnosci']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">SposobPlatnosci</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='SposobPlatnosci']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">Kwota</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='WartoscBrutto']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">Magazyn</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='RepId']"/>
          </xsl:call-template>
          <property name="Pozycje" type="Object" class="TERPZlecenieSPPozycjeCollection">
            <class classname="TERPZlecenieSPPozycjeCollection" name="Pozycje">
              <customdata>
                <xsl:for-each select="$doc/property[@name='Pozycje']/class/customdata/class">
                  <xsl:variable name="p" select="properties"/>
                  <class classname="TERPZlecenieSPPozycjeCollectionItem" name="Item_{position()}">
                    <properties>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">ProduktID</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='ProduktEXID']"/>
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
                        <xsl:with-param name="name">JednostkaName</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='JednostkaEXID']"/>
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
